#pragma once

#include "CommandDelivery.h"
#include "PacketReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The identify action's commands and waits, run by a timer while a veil over
    the window holds off input: the window keeps painting, and nothing clicked
    or typed meanwhile lands anywhere once the waits are over. */
class IdentifySequence : public juce::Component,
                         private juce::Timer
{
public:
    static constexpr int pauseBeforeRequestMs = 300, pauseBeforeIdentifyMs = 300, identifyWaitMs = 5000;

    /** The commands' delivery is checked this often after the waits, and given up after the bound. */
    IdentifySequence (PacketReader& reader, int pollMs, int boundMs);
    ~IdentifySequence() override;

    /** Covers the owner, then sends and waits modally; returns how the commands went out. */
    CommandDelivery::Outcome runOver (juce::Component& owner);

    void paint (juce::Graphics&) override;
    /** Keys typed meanwhile go nowhere. */
    bool keyPressed (const juce::KeyPress&) override { return true; }

private:
    enum class Step { requestData, identify, endWait, awaitDelivery };

    void timerCallback() override;
    void finish (CommandDelivery::Outcome outcome);

    PacketReader& m_Reader;
    const CommandDelivery m_Delivery;
    const int m_PollMs, m_BoundMs;
    Step m_Step = Step::requestData;
    double m_DeliveryDeadline = 0;
    CommandDelivery::Outcome m_Outcome = CommandDelivery::Outcome::timedOut;

    JUCE_DECLARE_NON_COPYABLE (IdentifySequence)
};
