#pragma once

#include "DirectOutputs.h"
#include "PageHost.h"

#include <SwitchButtonLnF.h>
#include <VorlButton.h>
#include <VorlTextButton.h>
#include <VorlTextButtonLNF.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The content of the modal "Direct Output Controls" window: per channel of the
    current Fask unit, the direct output before or after the fader and, after the
    fader, whether the cut acts on it; "SET" sends all sixteen settings through
    the persistent reader of the unit's role.

    It loads the unit's settings from its live object 200 ms after it is built
    (DirectOutputs keeps edits made before that). Message thread only. */
class PrePostFask : public juce::Component,
                    public juce::MultiTimer,
                    public juce::Button::Listener
{
public:
    static constexpr int loadTimerId = 0;
    static constexpr int loadDelayMs = 200;

    /** largeView: the main component shows its 2001 x 999 view. */
    PrePostFask (PageHost* owner, bool largeView);
    ~PrePostFask() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button*) override;

    /** Queues the direct-output command on the unit's reader; false (nothing
        sent, the changes kept) when the unit has no reader. */
    bool sendDirectOutputs();
    void showFlags();
    void setAllCut (bool cut);
    /** Ends the enclosing dialog window's modal state with 1. */
    void closeDialog();

    const DirectOutputs& settings() const noexcept   { return m_Settings; }

    VorlTextButton& textButton (const juce::String& name) const;
    VorlButton& channelButton (FaskRecall::Row row, int channel) const
    {
        return *m_Channels[static_cast<size_t> (row)][static_cast<size_t> (channel)];
    }

    static juce::String closeQuestionText()   { return "There are changes that have not been set, exit anyway ?"; }

private:
    void loadFromUnit();
    void layout (bool large);
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text);

    PageHost* m_Owner = nullptr;
    DirectOutputs m_Settings;

    // Skins first: they must outlive the widgets that use them.
    std::unique_ptr<VorlTextButtonLNF> m_TextSkin;
    std::unique_ptr<VorlButtonSmallLnF> m_ChannelSkin;

    std::array<std::unique_ptr<VorlTextButton>, 6> m_TextButtons;
    std::array<std::array<std::unique_ptr<VorlButton>, DirectOutputs::kNumChannels>, FaskRecall::kNumRows> m_Channels;
    std::array<std::unique_ptr<juce::Label>, DirectOutputs::kNumChannels> m_Numbers;
    std::unique_ptr<juce::Label> m_PreTitle, m_PostTitle, m_CutTitle;

    JUCE_DECLARE_NON_COPYABLE (PrePostFask)
};
