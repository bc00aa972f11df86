/*
 * Builds the panel's controls in a new container at each attach and then drives them through three
 * entry points. setParameter writes values into the controls, setPower records the power state and
 * passes it on, and blinkStep, called periodically, animates the two bypass LEDs from what the
 * others left behind: the bypass buttons' values and powered. The control pointers are borrowed
 * from the container and hold only between attach and detach.
 */
#include "editor/MainPanel.h"
#include "editor/CBlinkLEDButton.h"
#include "editor/CPoweredResizeButton.h"
#include "editor/CPoweredVerticalSwitch.h"
#include "editor/CTEVBitmap.h"
#include "editor/CTVKickButton2.h"
#include "editor/EditorLayout.h"
#include "editor/ImageIds.h"
#include "editor/ViewHelpers.h"
#include "params/ParameterTable.h"
#include "platform/vstgui/CMovieBitmap.h"
#include "platform/vstgui/CViewContainer.h"

using namespace VSTGUI;
using ViewHelpers::switchState;
using ViewHelpers::toCRect;
namespace M = EditorLayout::MainPanel;
namespace P = ParameterTable;

namespace
{
// Blink: rise towards 1.1 by 36 % of the distance, turn above 1.03; fall by 14 %, turn below 0.3.
constexpr double kRiseTarget = 1.1, kRiseRate = 0.36, kRiseTurn = 1.03;
constexpr double kFallRate = 0.14, kFallTurn = 0.3;
} // namespace

MainPanel::~MainPanel()
{
    // Needed here because the base destructor can no longer reach this class's override; its own
    // call then finds attached false and does nothing.
    detach();
}

bool MainPanel::attach(CFrame* f, const CPoint& origin)
{
    if (!f) return false;
    attached = false;
    if (!attachContainer(f, origin, CPoint(EditorLayout::kMainPanelWidth, EditorLayout::kMainPanelHeight)))
        return false;
    container->setBackgroundColor(CColor(0, 0, 0, 0));
    setBackgroundImage(ImageId::kMainPanel);

    auto* power = new CTEVBitmap(ImageId::kPowerSwitch);
    powerButton = add(new CTEVOnOffButton(toCRect(M::kPowerButton), listener, P::kPower, power));
    // The control keeps its own reference to the picture, so the one from new is given up here;
    // the pictures below follow the same pattern.
    power->forget();

    auto* led = new CTEVBitmap(ImageId::kLed);
    powerLed = add(new CMovieBitmap(toCRect(M::kPowerLed), nullptr, 0, 2, led->getHeight() / 2, led));
    led->forget();

    auto* mode = new CTEVBitmap(ImageId::kChannelModeSwitch);
    channelSwitch =
        add(new CPoweredVerticalSwitch(toCRect(M::kChannelModeSwitch), listener, P::kChannel, mode));
    channelSwitch->setValue(0.5f);
    mode->forget();

    auto* button = new CTEVBitmap(ImageId::kMainPanelButton);
    midSideButton = add(new CPoweredButton(toCRect(M::kMidSideButton), listener, P::kMS, button, false));
    soraButton = add(new CPoweredResizeButton(toCRect(M::kSoraButton), listener, P::kSora, button, false));
    linkButton = add(new CPoweredButton(toCRect(M::kLinkButton), listener, P::kLink, button, false));
    secondEqButton =
        add(new CPoweredResizeButton(toCRect(M::kSecondEqButton), listener, P::k2x, button, false));
    bypassRight = add(new CBlinkLEDButton(toCRect(M::kBypassRight), listener, P::kBpsCh2, button, false));
    bypassLeft = add(new CBlinkLEDButton(toCRect(M::kBypassLeft), listener, P::kBpsCh1, button, false));
    // Six buttons share this picture, so the reference from new goes only after the last of them
    // is built.
    button->forget();
    bothBypasses = add(new CPoweredButton(toCRect(M::kBypassBoth), listener, P::kBypassBoth, nullptr, false));

    auto* info = new CTEVBitmap(ImageId::kInfoButton);
    // Three frames are stacked in the picture; the inner cast drops a fraction, so a height of 100
    // would give frames of 33.
    infoButton = add(new CTVKickButton2(toCRect(M::kInfoButton), listener, P::kInfo,
                                        static_cast<CCoord>(static_cast<int>(info->getHeight() / 3)), info));
    info->forget();

    // A new attach starts fully bright and powered, whatever the panel showed before, so a
    // power-off state has to be set again through setPower.
    blinkAlpha = 1.f;
    blinkRising = true;
    powered = 1;
    attached = true;
    return true;
}

void MainPanel::dropControls()
{
    powerButton = nullptr;
    powerLed = nullptr;
    channelSwitch = nullptr;
    midSideButton = soraButton = secondEqButton = nullptr;
    linkButton = bothBypasses = nullptr;
    bypassLeft = bypassRight = nullptr;
    infoButton = nullptr;
}

void MainPanel::detach()
{
    // The pointers are cleared first, so that none is left dangling when the base class removes
    // the container with its controls.
    dropControls();
    StripEditor::detach();
}

void MainPanel::setParameter(int id, double value)
{
    if (!attached) return;
    switch (id)
    {
    case P::kPower:
        show(powerButton, value);
        show(powerLed, value);
        break;
    case P::kBpsCh1:
        show(bypassLeft, value);
        break;
    case P::kBpsCh2:
        show(bypassRight, value);
        break;
    case P::kChannel:
        show(channelSwitch, value);
        break;
    case P::kMS:
        show(midSideButton, value);
        break;
    case P::kSora:
        show(soraButton, value);
        break;
    case P::k2x:
        show(secondEqButton, value);
        break;
    case P::kLink:
        show(linkButton, value);
        break;
    case P::kInfo:
        show(infoButton, value);
        break;
    default:
        break;
    }
    // The shared area's state is derived, and only after the switch above has stored the new value
    // in its button. With left 1 and right 0 it shows 0; once right is 1 too, it shows 1.
    if ((id == P::kBpsCh1 || id == P::kBpsCh2) && bothBypasses && bypassLeft && bypassRight)
    {
        const bool both =
            switchState(bypassLeft->getValue()) != 0 && switchState(bypassRight->getValue()) != 0;
        show(bothBypasses, both ? 1.0 : 0.0);
    }
}

void MainPanel::setPower(int p)
{
    powered = p;
    show(powerLed, p);
    powerControls({secondEqButton, linkButton, midSideButton, soraButton, channelSwitch, bypassLeft,
                   bypassRight, bothBypasses},
                  p);
}

void MainPanel::blinkStep()
{
    if (!bypassLeft || !bypassRight) return;
    const bool active = powered != 0 && (bypassLeft->getValue() > 0.5f || bypassRight->getValue() > 0.5f);
    if (active)
    {
        double a = blinkAlpha;
        if (blinkRising)
        {
            // From 0.3 the steps give about 0.59, 0.77, 0.89, 0.97 and 1.01; the sixth, 1.045,
            // passes the turn and is stored as 1.0. Eight falling steps follow, from 0.86 to
            // 0.299, the last stored as 0.3, so a full cycle takes 14 steps.
            a = a + (kRiseTarget - a) * kRiseRate;
            if (a > kRiseTurn)
            {
                a = 1.0;
                blinkRising = false;
            }
        }
        else
        {
            a = a - a * kFallRate;
            if (a < kFallTurn)
            {
                a = kFallTurn;
                blinkRising = true;
            }
        }
        blinkAlpha = static_cast<float>(a);
    }
    else
    {
        blinkAlpha = 1.f;
    }
    // Stopped, the LEDs stay at full brightness.
    for (CBlinkLEDButton* led : {bypassLeft, bypassRight})
    {
        // blinkAlpha is copied into the LED unchanged, so an exact comparison works, and LEDs that
        // are not blinking cause no redraws.
        if (led->alpha == blinkAlpha) continue;
        led->alpha = blinkAlpha;
        led->setDirty(true);
    }
}
