-- The script of the title template's LuaBehaviour; it tells the test that it woke up with
-- the scene objects its template injects.
function awake()
    if button ~= nil and button.name == "Start" and root == self.gameObject then
        ArchiveTest.awoken = self.gameObject.name
    end
end
