#pragma once

#include "DrelRecall.h"
#include "UnitPage.h"

#include <ContinuousKnobSkins.h>
#include <LedButtonLnF.h>
#include <SwitchButtonLnF.h>
#include <VorlButton.h>
#include <VorlRotary.h>
#include <VorlTextButton.h>
#include <VorlTextButtonLNF.h>

#include <array>
#include <memory>

class CDrel;

/** The Drel page: 26 continuous knobs walked channel by channel, the EQ
    buttons and switch LEDs compared with the store, and two buttons that copy
    one channel's stored settings onto the other. Start and Stop both send the
    stored switches. */
class VorlDrelEdit : public UnitPage
{
public:
    /** The level LEDs, which the unit does not report: always unlit. */
    enum LevelLed { ch1Clip, ch2Clip, ch1Sig, ch2Sig, numLevelLeds };

    VorlDrelEdit();
    ~VorlDrelEdit() override;

    void resetPage() override;
    void handleUpdate() override;
    void startRecall() override;

    /** Copy one channel's stored settings onto the other; the unit is untouched. */
    void copyCh1ToCh2();
    void copyCh2ToCh1();

    VorlRotary& knob (int index) const          { return *m_Knobs[static_cast<size_t> (index)]; }
    VorlButton& switchIndicator (int index) const { return *m_Switches[static_cast<size_t> (index)]; }
    VorlButton& levelLed (int index) const      { return *m_LevelLeds[static_cast<size_t> (index)]; }
    VorlButton& powerLamp() const               { return *m_PowerLamp; }
    VorlTextButton& copyCh1ToCh2Button() const  { return *m_CopyCh1ToCh2; }
    VorlTextButton& copyCh2ToCh1Button() const  { return *m_CopyCh2ToCh1; }

    void buttonClicked (juce::Button*) override;

protected:
    bool hasStore() const override;
    void layout (bool large) override;
    void showPot (int index, const RecallEngine::PotView& view) override;
    void setBigKnobPot (int index) override;
    void bindUnit() override;
    void sendStoredSwitches() override;
    void enableChoices (bool enabled) override;

private:
    void showSwitches (const DrelRecall::SwitchDisplay& display, bool redrawAll);
    void askAndCopy (bool ch1ToCh2);
    std::unique_ptr<VorlButton> makeIndicator (const juce::String& name, int colourState, bool led);
    std::unique_ptr<VorlTextButton> makeCopyButton (const juce::String& text);
    juce::LookAndFeel* knobSkin (int index, bool large) const;

    CDrel* m_Store = nullptr;   // the current entry's stored object; not owned
    CDrel* m_Live = nullptr;    // the current entry's live object; not owned

    // Skins first: they must outlive the widgets that use them.
    struct KnobSkins { std::unique_ptr<ImageKnobLnF> small, large; };
    KnobSkins m_RedSkins, m_GreySkins, m_BlueSkins;
    std::unique_ptr<VorlButtonSmallLedLnF> m_SmallLedSkin;
    std::unique_ptr<VorlButtonLargeLedLnF> m_LargeLedSkin;
    std::unique_ptr<VorlButtonSmallLnF> m_SmallButtonSkin;
    std::unique_ptr<VorlButtonLargeLnF> m_LargeButtonSkin;
    std::unique_ptr<VorlTextButtonLNF> m_TextButtonSkin;

    std::array<std::unique_ptr<VorlRotary>, DrelRecall::kNumPots> m_Knobs;
    std::array<std::unique_ptr<VorlButton>, DrelRecall::kNumSwitches> m_Switches;
    std::array<std::unique_ptr<VorlButton>, numLevelLeds> m_LevelLeds;
    std::unique_ptr<VorlButton> m_PowerLamp;
    std::unique_ptr<VorlTextButton> m_CopyCh1ToCh2, m_CopyCh2ToCh1;

    JUCE_DECLARE_NON_COPYABLE (VorlDrelEdit)
};
