-- Posts JSON to the test server, reads the reply and a response header, and downloads a file
-- proven by its MD5 digest; quits with the number of failed checks. The server's address and
-- the download target come from the environment the test sets.
local base = os.getenv("ZEF_TEST_SERVER")
local target = os.getenv("ZEF_TEST_TARGET")
local failures = 0
local pending = 2

local function check(condition, what)
    if not condition then
        failures = failures + 1
        Host.Engine.Log.Error("check failed: " .. what)
    end
end

local http = Host.HttpManager.Instance
local request = http:CreateWebRequestByUrlMethod(base .. "/echo", "POST")
request.uploadHandler = http:CreateUploadHandlerRaw('{"coins":5}')
http:SendWebJsonRequest(request, function(done)
    check(done.result == Host.Engine.WebRequestResult.Success, "post succeeded: " .. done.error)
    check(done.responseCode == 200, "status 200")
    check(http:GetResponseHeader(done, "content-type") == "application/json", "reply header")
    check(done.downloadHandler.text:find('"body": "{\\"coins\\":5}"', 1, true) ~= nil, "reply body")
    done:Dispose()
    pending = pending - 1
end)

local digest = Host.Zef.MD5.GetStringMd5("files/a.txt")
Host.DownLoadManager.Instance:DownloadFile(base .. "/named/files/a.txt", target, digest, function(ok, message)
    check(ok and message == nil, "download proven: " .. tostring(message))
    pending = pending - 1
end)

Application = {}
function Application:lateUpdate(dt) end
local frames = 0
function Application:update(dt)
    frames = frames + 1
    if pending == 0 then
        Host.Engine.Application.Quit(failures)
    elseif frames > 1100 then
        Host.Engine.Log.Error("requests did not finish in time")
        Host.Engine.Application.Quit(100)
    end
end
