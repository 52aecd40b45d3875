#pragma once

#include "MappingEntry.h"
#include "StorePairing.h"

#include <vector>

/** The two row lists of the "Units And Recall Stores" dialog and every rule
    that changes them: the first arrangement, the arrows, the moves and Match.
    The dialog component shows them; this class holds no widget. */
class MappingRows
{
public:
    /** Lines the dialog has. */
    static constexpr int maxLines = 16;

    /** Builds both lists: included units that can be paired first, each beside the
        stored object proposed for it, then the other units, then the stores left
        over. Rows past the sixteenth line are not kept (see droppedStoreRows). */
    void fill (const std::vector<PairingUnit>& units, const std::vector<const Outboard*>& stores);

    const std::vector<MappingEntry>& unitRows() const noexcept  { return m_UnitRows; }
    const std::vector<MappingEntry>& storeRows() const noexcept { return m_StoreRows; }

    /** Store rows that did not fit on the dialog's lines. */
    int droppedStoreRows() const noexcept { return m_DroppedStores; }

    /** The larger of the two row counts. */
    int lineCount() const noexcept;

    /** A line has a Match button when it holds a unit row and a store row. */
    bool hasMatchButton (int line) const noexcept;

    bool unitCanMoveUp (int line) const    { return canMove (m_UnitRows, line, -1); }
    bool unitCanMoveDown (int line) const  { return canMove (m_UnitRows, line, +1); }
    bool storeCanMoveUp (int line) const   { return canMove (m_StoreRows, line, -1); }
    bool storeCanMoveDown (int line) const { return canMove (m_StoreRows, line, +1); }

    /** Swap the row with the nearest unmatched row in that direction (matched rows
        in between stay). Return the line it went to, or -1 when it cannot move. */
    int moveUnitUp (int line)    { return move (m_UnitRows, line, -1); }
    int moveUnitDown (int line)  { return move (m_UnitRows, line, +1); }
    int moveStoreUp (int line)   { return move (m_StoreRows, line, -1); }
    int moveStoreDown (int line) { return move (m_StoreRows, line, +1); }

    /** Matches the two rows of the line when the models agree and, for Tumo and
        Fask, the roles too. Returns whether the match was made. */
    bool match (int line);

    /** Clears the line's match. */
    void unmatch (int line);

    /** A row's label text: the model, then "[label]" when there is a label. */
    static juce::String labelText (const MappingEntry& row);

private:
    static bool canMove (const std::vector<MappingEntry>& rows, int line, int direction);
    static int move (std::vector<MappingEntry>& rows, int line, int direction);

    std::vector<MappingEntry> m_UnitRows, m_StoreRows;
    int m_DroppedStores = 0;
};
