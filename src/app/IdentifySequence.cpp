/*
 * Runs the identify action as a chain of timed steps under a veil that covers the owner. runOver
 * shows the veil and blocks in a modal loop. Each timer tick sends one command or waits, then
 * re-arms the timer for the next step. finish ends the loop, and runOver then removes the veil and
 * returns the recorded outcome.
 */
#include "IdentifySequence.h"

#include "Fonts.h"
#include "UnitProtocol.h"

IdentifySequence::IdentifySequence (PacketReader& reader, int pollMs, int boundMs)
    : m_Reader (reader), m_Delivery (reader), m_PollMs (pollMs), m_BoundMs (boundMs)
{
    setName ("IdentifySequence");
    setMouseCursor (juce::MouseCursor::WaitCursor);
    setWantsKeyboardFocus (true);
}

IdentifySequence::~IdentifySequence()
{
    stopTimer();
}

CommandDelivery::Outcome IdentifySequence::runOver (juce::Component& owner)
{
    setBounds (owner.getLocalBounds());
    owner.addAndMakeVisible (*this);
    // toFront (true) also gives the veil keyboard focus, so keys typed meanwhile reach its
    // keyPressed and are swallowed.
    toFront (true);

    m_Step = Step::requestData;
    startTimer (pauseBeforeRequestMs);
    // Blocks here while the message loop keeps running the timer and painting; it returns only
    // after finish has called exitModalState.
    runModalLoop();

    stopTimer();
    owner.removeChildComponent (this);
    return m_Outcome;
}

void IdentifySequence::timerCallback()
{
    switch (m_Step)
    {
        case Step::requestData:
            m_Reader.requestCommand3();
            m_Step = Step::identify;
            startTimer (pauseBeforeIdentifyMs);
            break;

        case Step::identify:
            protocol::queueIdentify (m_Reader);
            m_Step = Step::endWait;
            startTimer (identifyWaitMs);
            break;

        case Step::endWait:
            m_Step = Step::awaitDelivery;
            // The bound only starts counting after the fixed waits: after 300 + 300 + 5000 ms, a
            // 2000 ms bound gives up at about 7.6 s.
            m_DeliveryDeadline = juce::Time::getMillisecondCounterHiRes() + m_BoundMs;
            startTimer (m_PollMs);
            // Checks at once rather than a poll period later, so a delivery that has already
            // settled ends without an extra wait.
            timerCallback();
            break;

        case Step::awaitDelivery:
            if (const auto outcome = m_Delivery.settled())
                finish (*outcome);
            else if (juce::Time::getMillisecondCounterHiRes() >= m_DeliveryDeadline)
                finish (CommandDelivery::Outcome::timedOut);
            break;
    }
}

void IdentifySequence::finish (CommandDelivery::Outcome outcome)
{
    stopTimer();
    m_Outcome = outcome;
    exitModalState (0);
}

void IdentifySequence::paint (juce::Graphics& g)
{
    // A veil over the window while the unit identifies itself: the window is
    // alive, and it takes no input until the veil has gone.
    g.fillAll (juce::Colour (0xFFF3F3F3).withAlpha (0.6f));
    g.setColour (juce::Colours::black);
    g.setFont (Fonts::arial (24.0f));
    g.drawText ("Identifying unit...", getLocalBounds(), juce::Justification::centred, false);
}
