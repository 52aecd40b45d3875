#pragma once

#include "FaskRecall.h"
#include "UnitPage.h"

#include <SwitchButtonLnF.h>
#include <VorlButton.h>
#include <VorlTextButton.h>
#include <VorlTextButtonLNF.h>

#include <array>
#include <memory>

class CFask;

/** The Fask page: the OpenGL fader view with all eighteen faders and the
    cut/solo lamps, the PRE/POST/CUT matrix of the unit's direct outputs, the
    recall toggles, the source toggles and the "V2 Fader" choice.

    It is refreshed every 20 ms in every recall state, so outside a recall it is
    a live monitor of the unit (or, on request, shows the store). It talks only
    to the persistent reader of the unit's role. Start sends command 7; the
    stored cut/solo and direct-output settings go out at the first refresh of the
    recall when their toggles ask for them. A recall compares the levels only. */
class VorlFaskEdit : public UnitPage
{
public:
    VorlFaskEdit();
    ~VorlFaskEdit() override;

    void resetPage() override;
    void handleUpdate() override;
    void startRecall() override;

    void buttonClicked (juce::Button*) override;

    /** The "V2 Fader" choice: the toggle (no notification) and the fader law. */
    void setV2Fader (bool on);
    bool getV2Fader() const noexcept     { return m_V2Fader; }

    /** The open unit is the primary Fask; written by the main component when it opens the page. */
    bool m_Primary = true;

    bool recallsCutSolo() const noexcept        { return m_RecallCutSolo; }
    bool recallsDirectOutputs() const noexcept  { return m_RecallDirectOut; }
    bool showsStore() const noexcept            { return m_ShowStore; }
    const FaskRecall& faderModel() const noexcept { return m_Fask; }

    OpenGLComponent& faderView() const          { return *m_BigKnob; }
    VorlTextButton& cutSoloToggle() const       { return *m_CutSoloToggle; }
    VorlTextButton& directOutToggle() const     { return *m_DirectOutToggle; }
    VorlTextButton& fromStoreToggle() const     { return *m_FromStore; }
    VorlTextButton& fromUnitToggle() const      { return *m_FromUnit; }
    VorlTextButton& v2Toggle() const            { return *m_V2Toggle; }
    juce::Label& v2Note() const                 { return *m_V2Note; }
    VorlButton& matrixButton (FaskRecall::Row row, int channel) const
    {
        return *m_Matrix[static_cast<size_t> (row)][static_cast<size_t> (channel)];
    }

protected:
    bool hasStore() const override;
    void layout (bool large) override;
    void placeBigKnobForRecall() override;
    /** The fader view keeps its place in every state. */
    void parkBigKnob() override {}
    void showPot (int, const RecallEngine::PotView&) override {}
    void bindUnit() override;
    void startComparing() override    { m_Fask.start(); }
    void stopComparing() override     { m_Fask.stop(); }
    void enableChoices (bool enabled) override;

private:
    void sendRecalledSettings();
    void applyFaders (const FaskRecall::Changes& changes);
    void showLamps (const CFask& source);
    void showMatrix (const CFask& source);
    void showSource (bool store);

    std::unique_ptr<VorlTextButton> makeToggle (const juce::String& name, const juce::String& text);
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text);
    static void setToggle (juce::Button& toggle, bool on);

    CFask* m_Store = nullptr;   // the current entry's stored object; not owned
    CFask* m_Live = nullptr;    // the current entry's live object; not owned

    bool m_RecallCutSolo = false;
    bool m_RecallDirectOut = false;
    bool m_ShowStore = false;
    bool m_V2Fader = false;
    FaskRecall m_Fask;

    // Skins first: they must outlive the widgets that use them.
    std::unique_ptr<VorlTextButtonLNF> m_TextSkin;
    std::unique_ptr<VorlButtonSmallLnF> m_MatrixSkin;

    std::unique_ptr<VorlTextButton> m_CutSoloToggle, m_DirectOutToggle, m_FromStore, m_FromUnit, m_V2Toggle;
    std::unique_ptr<juce::Label> m_V2Note;
    std::array<std::array<std::unique_ptr<VorlButton>, FaskRecall::kNumChannels>, FaskRecall::kNumRows> m_Matrix;
    std::array<std::unique_ptr<juce::Label>, FaskRecall::kNumChannels> m_ChannelNumbers;
    std::unique_ptr<juce::Label> m_PreTitle, m_PostTitle, m_CutTitle, m_MatrixTitle, m_SourceTitle;

    JUCE_DECLARE_NON_COPYABLE (VorlFaskEdit)
};
