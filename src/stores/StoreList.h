#pragma once

#include "Outboard.h"

#include <memory>
#include <vector>

/** The stored unit objects of the latest load, and the owner of every object
    ever loaded.

    Unit-table entries and open pages point to stored objects without owning
    them, and an entry paired by an earlier load keeps pointing to its object
    until a new pairing changes it; so a new load only empties the current list,
    and every object lives until the list itself is destroyed. */
class StoreList
{
public:
    /** Empties the current list; the objects stay alive. */
    void clearCurrent() { m_Current.clear(); }

    /** Takes over the objects of a load as the new current list. */
    void adopt (std::vector<std::unique_ptr<Outboard>> loaded);

    /** The current list, in file order. */
    const std::vector<Outboard*>& current() const noexcept { return m_Current; }

    /** Every object owned, current or not. */
    size_t ownedCount() const noexcept { return m_Owned.size(); }

private:
    std::vector<std::unique_ptr<Outboard>> m_Owned;
    std::vector<Outboard*> m_Current;
};
