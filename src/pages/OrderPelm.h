#pragma once

#include "AudioRouterModel.h"
#include "PageHost.h"

#include <VorlButtonToolBar2.h>
#include <VorlButtonWithImage2.h>
#include <VorlTextButton.h>
#include <VorlTextButtonLNF.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CPelm;
class PacketReader;

/** The content of the "Audio Router" dialog: the Pelm's routing as blocks the
    user drags between Channel Path, Side Chain and Bypassed. The routing model
    decides rows, order and layout; this component draws it, forwards the mouse
    and, every 500 ms, either sends a changed arrangement to the unit or follows
    what the unit reports. The blocks show only once the unit has reported its
    routing, so nothing is sent that did not start from it.

    It reaches the unit through its host's reader and current live object, and
    asks for both afresh on every tick, so it never holds on to a reader that has
    gone; without a reader there is nothing to edit and the dialog closes. */
class OrderPelm : public juce::Component,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    static constexpr int syncTimerId = 0;
    static constexpr int syncIntervalMs = 500;

    /** largeView: the main component shows its 2001 x 999 view. */
    OrderPelm (PageHost& owner, bool largeView);
    ~OrderPelm() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback (int timerId) override;
    void buttonClicked (juce::Button*) override;

    /** Sends a pending change, or follows the unit's routing. */
    void syncWithUnit();
    /** Places blocks and connectors as the model has laid them out. */
    void layoutBlocks();
    /** Ends the enclosing dialog window's modal state with 1. */
    void closeDialog();

    const AudioRouterModel& model() const noexcept          { return m_Model; }
    VorlButtonWithImage2& block (AudioRouterModel::Block b) const { return *m_Blocks[(size_t) b]; }
    VorlButtonWithImage2& connector (int i) const            { return *m_Connectors[(size_t) i]; }
    VorlTextButton& closeButton() const                      { return *m_CloseButton; }
    bool hasPendingChange() const noexcept                   { return m_Changed; }

    /** The routing last written to or read from any unit, kept for the
        program's life; all zero at start. */
    static AudioRouterModel::UnitRouting lastSeenRouting();

private:
    int blockIndexOf (const juce::Component* c) const;
    bool pressedOnConnector (const juce::MouseEvent& e) const;
    void sendRouting (PacketReader& reader, CPelm& live);

    PageHost& m_Owner;
    const bool m_Large;
    AudioRouterModel m_Model;
    bool m_Changed = false;
    bool m_FirstRead = true;
    juce::Point<int> m_GrabPosition;

    std::unique_ptr<VorlButtonToolBar2> m_BlockSkin;
    std::unique_ptr<VorlTextButtonLNF> m_CloseSkin;

    std::array<std::unique_ptr<VorlButtonWithImage2>, AudioRouterModel::numBlocks> m_Blocks;
    std::array<std::unique_ptr<VorlButtonWithImage2>, AudioRouterModel::maxConnectors> m_Connectors;
    std::array<std::unique_ptr<juce::Label>, 4> m_Labels;
    std::unique_ptr<VorlTextButton> m_CloseButton;

    JUCE_DECLARE_NON_COPYABLE (OrderPelm)
};
