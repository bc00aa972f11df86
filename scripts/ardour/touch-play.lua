-- Run by scripts/host-session ardour --touch in GUI Ardour's scripting window after the touch pass:
-- both drive lanes in Play, roll from the start and save a snapshot every half second (the snapshots
-- hold the plug-in's chunk and Ardour's own values); their times go to $TOUCH_OUT/snapshots.txt.
local p = Session:route_by_name("Tone"):nth_plugin(0)
local auto = p:to_insert():to_automatable()
for n = 8, 9 do
  auto:automation_control(Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, n), false)
    :set_automation_state(ARDOUR.AutoState.Play)
end
local rate = Session:nominal_sample_rate()
local times = io.open(os.getenv("TOUCH_OUT") .. "/snapshots.txt", "w")
Session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(300000)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
for i = 1, 12 do
  ARDOUR.LuaAPI.usleep(500000)
  times:write(string.format("snapshot %d at %.2f s\n", i, Session:transport_sample() / rate))
  Session:save_state("play" .. i, false, false, false, false, false)
end
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
times:close()
print("played back, 12 snapshots")
