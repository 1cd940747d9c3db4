-- The plain source of Resources/demo.greeting.lua, which ships encrypted:
--   zefhost encrypt content/demo/src/demo.greeting.lua content/demo/Resources/demo.greeting.lua
return { text = "the encrypted greeting module says hello" }
