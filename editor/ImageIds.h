// Ids of the compiled-in images the editor's panels and controls use.
#pragma once

namespace ImageId
{
// Each value is the number of a compiled-in PNG: kEqStrip, 10000, comes from
// editor/images/10000.png, and imageResourceData finds it by that number. An enumerator and its
// file must therefore change together. The values have gaps, such as 10008 and 994, so a loop over
// a range would meet ids without a name here.
enum : int
{
    kEqStrip = 10000,
    kBandRing = 10001,
    kBandGain = 10002,
    kEqModuleButton = 10003,
    kLowShelfButton = 10004,
    kHighShelfButton = 10005,
    kLed = 10006,
    kEditorBackground = 10007,
    kDriveStrip = 10009,
    kAirButton = 10010,
    kPolarityButton = 10011,
    kAmplifierButton = 10012,
    kHighBandLabels = 10013,
    kMidBandLabels = 10014,
    kLowBandLabels = 10015,
    kGainKnob = 10016,
    kHighPassKnob = 10017,
    kPowerSwitch = 10018,
    kChannelModeSwitch = 10019,
    kMainPanelButton = 10020,
    kHighPassLabels = 10021,
    kMainPanel = 10022,
    kChannelLabel = 10023,
    kSeparator = 10024,
    kInfoButton = 10025,
    kTransformerButton = 10026,
    // The program bar.
    kManualButton = 989,
    kLoadButton = 990,
    kSaveButton = 991,
    kDefaultBankButton = 992,
    kDefaultPresetButton = 993,
    kProgramRocker = 995,
};
} // namespace ImageId
