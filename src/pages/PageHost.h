#pragma once

#include <juce_core/juce_core.h>

class Outboard;
class PacketReader;

/** What a unit page uses of the main component: the recall state, the unit in
    hand, its reader, the page-refresh timer and the page-switching calls.
    The main component implements it; tests give a page a stand-in. */
class PageHost
{
public:
    /** Values of the shared recall state. */
    enum RecallStateValue { recallRackMenu = 1, recallHome = 2, recallSelecting = 3,
                            recallRunning = 4, recallStopped = 5 };

    /** Size codes a page receives. */
    static constexpr int largeViewCode = 1001, regularViewCode = 2002;

    virtual ~PageHost() = default;

    virtual int getRecallState() const = 0;
    virtual void setRecallState (int state) = 0;

    /** The stored and the live object of the current unit-table entry; null
        when there is no current entry or it has no stored object. */
    virtual Outboard* currentStore() = 0;
    virtual Outboard* currentLive() = 0;

    /** The reader of the open Kovo, Pelm or Drel unit; null when there is none. */
    virtual PacketReader* unitReader() = 0;

    /** The persistent reader of the current Tumo or Fask unit's role; null when
        there is none (or the current unit is of another model). */
    virtual PacketReader* pairReader() = 0;

    /** Clears the reader pointer, then deletes the reader. */
    virtual void deleteUnitReader() = 0;

    /** Whether a Tumo of the given role has its persistent reader, that is, is connected. */
    virtual bool hasTumoReader (bool primary) const
    {
        juce::ignoreUnused (primary);
        return false;
    }

    /** Deletes the persistent reader of the current Tumo or Fask unit's role the
        same way (the page's Exit); a host without pair readers has nothing to do. */
    virtual void deletePairReader() {}

    /** A modal Yes/No question; true only for Yes. A host that cannot ask
        answers No, so the asker keeps what it has. */
    virtual bool askYesNo (juce::String title, juce::String text, juce::String text2)
    {
        juce::ignoreUnused (title, text, text2);
        return false;
    }

    /** A modal message with an OK button. A host that cannot show one shows nothing. */
    virtual int showMessageDialog (juce::String title, juce::String text, juce::String text2)
    {
        juce::ignoreUnused (title, text, text2);
        return 0;
    }

    /** The Fask page's V2-fader choice changed; the host keeps it for the next start. */
    virtual void faderLawChosen (bool useV2Fader)
    {
        juce::ignoreUnused (useV2Fader);
    }

    /** Timer 10402: the 20 ms refresh of the open page. */
    virtual void startPageRefresh() = 0;
    virtual void stopPageRefresh() = 0;

    virtual void selectUnit (int itemId) = 0;
    virtual void toggleViewSize() = 0;
    virtual void goHome() = 0;
    virtual void exitApplication() = 0;
    virtual void markUnitReset (int itemIndex) = 0;
};
