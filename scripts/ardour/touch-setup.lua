-- Run by scripts/host-session ardour --touch in GUI Ardour's scripting window, after the track with
-- the plug-in is made: Link off, Drive R a tenth above Drive L, Link on (the core captures that
-- offset), and the Drive L and Drive R lanes in Touch. The drag itself is the mouse's.
local p = Session:route_by_name("Tone"):nth_plugin(0)
assert(not p:isnil(), "no plug-in on the track Tone")
ARDOUR.LuaAPI.set_processor_param(p, 7, 0)
ARDOUR.LuaAPI.set_processor_param(p, 8, 0.5)
ARDOUR.LuaAPI.set_processor_param(p, 9, 0.6)
ARDOUR.LuaAPI.set_processor_param(p, 7, 1)
local auto = p:to_insert():to_automatable()
for n = 8, 9 do
  auto:automation_control(Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, n), false)
    :set_automation_state(ARDOUR.AutoState.Touch)
end
print("Link on with the offset 0.1, Drive L and Drive R in Touch")
