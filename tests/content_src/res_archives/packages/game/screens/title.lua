-- The script of the title template's LuaBehaviour; it tells the test that it woke up.
function awake()
    ArchiveTest.awoken = self.gameObject.name
end
