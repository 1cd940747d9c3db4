-- The deals the game plays, from the deal-seed library: a configured deal chosen by its id
-- (as the library's configuration has it), a numbered deal, and the choice on the command
-- line (`--deal ID`, or `--seed N` with `--draw 3` for draw three). A deal is { document,
-- seedId, drawCount }: the deal document, the id the library knows it by, 1 or 3.
local Seed = Host.SolitaireSeed

local M = {}

-- The numbers RandomSeed takes.
M.MAX_NUMBER = 2147483647

local function drawCountOf(draw) return draw == Seed.EDraw.Draw1 and 1 or 3 end

-- The deals of the configuration (solitaire_seed_config.json): { seed_id, draw_sort,
-- draw_type, seed_tep }.
function M.Configured()
    return Host.SerializeHelper.FromJson(Seed.SeedSystem.LoadTextFileFunc("solitaire_seed_config"))
end

-- Configured deal `id`, drawn as configured, its document made as the library makes it; nil
-- when the configuration has no such deal.
function M.ById(id)
    for _, deal in ipairs(M.Configured()) do
        if deal.seed_id == id then
            return { document = Seed.NormalPile.Encode(Seed.AsciiPile.Decode(deal.draw_sort), id), seedId = id,
                     drawCount = drawCountOf(deal.draw_type) }
        end
    end
    return nil
end

-- Numbered deal `number` (0 to MAX_NUMBER), drawn `drawCount` at a time.
function M.Numbered(number, drawCount)
    local document = Seed.SeedSystem.RandomSeed(number)
    return { document = document, seedId = document:match('"seedId":"([^"]*)"'), drawCount = drawCount }
end

-- The next configured deal of draw mode `draw` (Seed.EDraw) for game `index` of the
-- session, as the library hands it out; nil when it has none.
function M.Next(draw, index)
    local document = Seed.SeedSystem.GetSeed(Seed.EGameType.Normal, draw, index)
    local seedId = document:match('"seedId":"([^"]*)"')
    return seedId and { document = document, seedId = seedId, drawCount = drawCountOf(draw) } or nil
end

local function valueAfter(args, name)
    for i, arg in ipairs(args) do
        if arg == name then return args[i + 1] or "" end
    end
    return nil
end

-- The deal the command line words `args` choose: nil when they choose none, or nil and
-- the error when the choice is not a deal.
function M.FromArgs(args)
    local id, number, draw = valueAfter(args, "--deal"), valueAfter(args, "--seed"), valueAfter(args, "--draw")
    if id and number then return nil, "--deal and --seed: choose one deal" end
    if draw and draw ~= "1" and draw ~= "3" then return nil, "--draw: 1 or 3, not '" .. draw .. "'" end
    if id then
        if draw then return nil, "--draw: a configured deal is drawn as configured" end
        local deal = M.ById(id)
        if not deal then return nil, "--deal: no configured deal '" .. id .. "'" end
        return deal
    end
    if number then
        local value = number:match("^%d+$") and tonumber(number)
        if not value or value > M.MAX_NUMBER then
            return nil, "--seed: a deal number from 0 to " .. M.MAX_NUMBER .. ", not '" .. number .. "'"
        end
        return M.Numbered(value, tonumber(draw or "1"))
    end
    return nil
end

return M
