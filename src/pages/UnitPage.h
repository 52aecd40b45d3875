#pragma once

#include "PageHost.h"
#include "RecallEngine.h"

#include <OpenGLComponent.h>
#include <VorlButtonToolBar.h>
#include <VorlButtonWithImage.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

/** What every unit page shares: the side column (Start/Stop, Home, Size, Exit),
    the unit selector, the big knob and its legend, the panel pictures and the
    recall workflow. A model's page adds its widgets, its pot table, its update
    and its command sequences. Message thread only. */
class UnitPage : public juce::Component,
                 public juce::MultiTimer,
                 public juce::ComboBox::Listener,
                 public juce::Button::Listener
{
public:
    using DataBlock = std::array<uint8_t, 120>;

    static constexpr int autoStopTimerId = 0;

    ~UnitPage() override;

    void paint (juce::Graphics&) override;
    void resized() override {}   // placement belongs to setViewSize
    void timerCallback (int timerId) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    /** 1001: the 2001 x 999 view, 2002: the 1334 x 666 view; any other code is ignored. */
    void setViewSize (int sizeCode);

    /** Binds the page to the current unit-table entry and shows its store. */
    virtual void resetPage() = 0;

    /** One refresh from the unit's latest data. */
    virtual void handleUpdate() = 0;

    /** Start: the unit's start commands, then the engine, the selector, the
        refresh, the recall state and the stored switches. */
    virtual void startRecall();

    /** Stop: the unit's stop commands with the bounded wait, the stored
        switches where the model ends a recall on them, then the page shows
        the store again. */
    virtual void stopRecall();

    juce::String potLegend (int index) const    { return m_Recall.table().legend (index); }

    /** Every text the legend can show: the pots' legends and the recall's own words. */
    juce::StringArray legendTexts() const;

    /** Whether Start/Stop reads "Stop". */
    bool isRecalling() const;

    /** The main component; written right after construction, not owned. */
    PageHost* m_Owner = nullptr;

    // Widgets the main component and the tests reach.
    juce::ComboBox& unitCombo() const           { return *m_UnitCombo; }
    OpenGLComponent& bigKnob() const            { return *m_BigKnob; }
    juce::Label& legend() const                 { return *m_Legend; }
    VorlButtonWithImage& startButton() const    { return *m_StartButton; }
    VorlButtonWithImage& homeButton() const     { return *m_HomeButton; }
    VorlButtonWithImage& exitButton() const     { return *m_ExitButton; }
    VorlButtonWithImage& sizeButton() const     { return *m_SizeButton; }
    const RecallEngine& recall() const          { return m_Recall; }

    static juce::Rectangle<int> bigKnobRecallBounds (int pageWidth);
    static juce::Rectangle<int> bigKnobParkedBounds()   { return { 820, 1300, 40, 40 }; }

protected:
    UnitPage (int modelCode, const RecallTable& table, const juce::String& legendName);

    /** Places the page's own widgets for one view (after the side column). */
    virtual void layout (bool large) = 0;
    virtual void showPot (int index, const RecallEngine::PotView& view) = 0;

    // The shared sequences of the side column and the selector; a model tunes
    // them with the hooks and flags below.
    void goHomeFromPage();
    void exitFromPage();
    void unitChosen (int itemId);

    /** Takes the current entry's stored (and live) object. */
    virtual void bindUnit() {}

    /** The current entry's stored or live object as the page's model; null
        without a host, an entry or an object of that model. */
    template <typename Unit>
    Unit* currentStoreAs() const   { return m_Owner != nullptr ? dynamic_cast<Unit*> (m_Owner->currentStore()) : nullptr; }
    template <typename Unit>
    Unit* currentLiveAs() const    { return m_Owner != nullptr ? dynamic_cast<Unit*> (m_Owner->currentLive()) : nullptr; }

    /** Whether the current entry holds a store of the page's model. */
    virtual bool hasStore() const = 0;

    /** Queues the start commands; false when the page cannot recall and stays as it is. */
    virtual bool startUnit();

    /** Queues the stop commands (before the bounded wait). */
    virtual void sendStopCommands();

    /** Queues the store's switch command; models without one send nothing. */
    virtual void sendStoredSwitches() {}

    /** The engine's part of a start and of a stop. */
    virtual void startComparing();
    virtual void stopComparing();

    /** The controls that may not change during a recall. */
    virtual void enableChoices (bool enabled);

    /** Stop commands, then the bounded wait for the reader's queue. */
    void stopUnit();

    /** The knob of one pot of the table, on the page; without a skin it keeps the default look. */
    template <typename Knob>
    std::unique_ptr<Knob> makePotKnob (int index, juce::LookAndFeel* skin)
    {
        const auto& pot = *m_Recall.table().find (index);
        auto k = std::make_unique<Knob> (pot.knobName);
        k->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        k->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        k->setRange (pot.sliderMin, pot.sliderMax, 1.0);
        if (skin != nullptr)
            k->setLookAndFeel (skin);
        addAndMakeVisible (*k);
        return k;
    }

    /** Shows one pot on a knob of the page. */
    template <typename Knob>
    static void showKnob (Knob& k, const RecallEngine::PotView& view)
    {
        k.storedValue = view.storedValue;
        k.liveValue = view.liveValue;
        k.isCurrentPot = view.isCurrentPot ? 1 : 0;
        k.setVisible (view.visible);
        k.repaint();
    }

    /** The big knob's type, range and sweep for a pot; nothing outside the table. */
    virtual void setBigKnobPot (int index);

    void layoutSideColumn (bool large);

    /** Places the legend at its nominal font height, or smaller where the longest
        text it can show would not fit the box whole at that height. */
    void placeLegend (juce::Rectangle<int> box, float fontHeight);
    /** Where the big knob goes while recalling; after Size the page puts it there. */
    virtual void placeBigKnobForRecall();
    /** Where the big knob waits outside a recall. */
    virtual void parkBigKnob();
    void showRecallButton (bool recalling);
    void applyChanges (const RecallEngine::Changes& changes);
    /** The reset mark and the auto-stop timer as a comparison asks. */
    void applyRecallSignals (bool markResetNow, RecallEngine::AutoStop autoStop);

    /** Marks the unit's selector item with "(Reset)" through the main component
        and shows the mark in this page's selector. */
    void markReset();

    int recallState() const;
    void setRecallState (int state);

    /** Queues a plain command (19 bytes) on the unit's reader; false without a reader. */
    bool sendCommand (uint8_t command, std::initializer_list<uint8_t> args = {});

    /** Command 15, sub-command 1, with a 16-bit argument (low byte first). */
    bool sendStreamMode (uint16_t argument);

    /** Lets build write a command into the reader's buffer, then queues
        `length` bytes of it; false without a reader. */
    bool sendBuilt (int length, const std::function<void (uint8_t*)>& build);

    /** The bounded wait for the reader's queue after a stop; returns the sleeps. */
    int waitForQueue();

    /** Whether the unit in hand has a reader. A page left on screen after another
        model's unit was chosen in its selector has none, and nothing to recall. */
    bool hasUnitReader() const { return reader() != nullptr; }

    /** A copy of the reader's latest whole frame; false without a reader or
        before its first frame. */
    bool latestFrame (DataBlock& block) const;

    /** The reader the page talks through; null when there is none. */
    PacketReader* reader() const;

    RecallEngine m_Recall;

    /** Tumo and Fask pages talk through the persistent reader of the unit's role:
        Home keeps it, Exit deletes it. The others' reader goes at Home and Exit. */
    bool m_UsesPairReader = false;

    /** The page compares switches, so its legend may read "SWITCHES CHANGED". */
    bool m_ComparesSwitches = false;

    /** The unit ends each recall on the stored switches, sent after the stop commands. */
    bool m_SwitchesAfterStop = false;

    /** Choosing a unit in the selector sets the recall state to selecting... */
    bool m_ChoiceSetsSelecting = true;
    /** ...and first stops the open unit's stream (command 8) through the page. */
    bool m_ChoiceStopsUnit = true;

    // Skins first: they must outlive the widgets that use them.
    std::unique_ptr<VorlButtonToolBar> m_ToolBarSkin;
    std::unique_ptr<juce::LookAndFeel_V4> m_ComboLnF;

    std::unique_ptr<OpenGLComponent> m_BigKnob;
    std::unique_ptr<juce::Drawable> m_RegularPicture, m_LargePicture, m_Logo;
    std::unique_ptr<juce::Label> m_Legend;
    std::unique_ptr<VorlButtonWithImage> m_SizeButton, m_StartButton, m_HomeButton, m_ExitButton;
    std::unique_ptr<juce::ComboBox> m_UnitCombo;

private:
    /** Start without the unit's reader: the page stays as it is and says why. */
    void refuseStartWithoutUnit();

    const int m_ModelCode;

    std::unique_ptr<VorlButtonWithImage> makeSideButton (const juce::String& name, juce::Image icon);

    JUCE_DECLARE_NON_COPYABLE (UnitPage)
};
