-- Run by scripts/ardour-lanes in ardour7-lua (headless, the dummy backend): one stereo track with the
-- plug-in, Link set from the host, a Drive L lane ramping from 0.2 to 0.9 and a Drive R lane holding
-- 0.3 (a value the link offset does not give), both in Play; then it rolls and saves a snapshot of
-- the session every half second. The snapshots hold the plug-in's chunk and Ardour's own values.
local W = os.getenv("LANES_DIR")
local LINK = tonumber(os.getenv("LANES_LINK"))
AudioEngine:set_backend("None (Dummy)", "", "")
create_session(W .. "/sess", "sess", 48000)
local tracks = Session:new_audio_track(2, 2, nil, 1, "Tone", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local p = ARDOUR.LuaAPI.new_plugin(Session, "TEV Oro", ARDOUR.PluginType.LXVST, "")
assert(not p:isnil(), "TEV Oro was not found (scanned?)")
tracks:front():add_processor_by_index(p, 0, nil, true)
local insert = p:to_insert()
ARDOUR.LuaAPI.set_processor_param(p, 7, LINK)
local rate = Session:nominal_sample_rate()
local lanes = { [8] = { 0.2, 0.9 }, [9] = { 0.3, 0.3 } }
for n, ends in pairs(lanes) do
  local _, list = ARDOUR.LuaAPI.plugin_automation(p, n)
  list:add(Temporal.timepos_t(0), ends[1], false, true)
  list:add(Temporal.timepos_t(8 * rate), ends[2], false, true)
  insert:to_automatable():automation_control(Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, n), false)
    :set_automation_state(ARDOUR.AutoState.Play)
end
Session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(300000)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
for i = 1, 12 do
  ARDOUR.LuaAPI.usleep(500000)
  print(string.format("snapshot %d at %.2f s", i, Session:transport_sample() / rate))
  Session:save_state("snap" .. i, false, false, false, false, false)
end
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
