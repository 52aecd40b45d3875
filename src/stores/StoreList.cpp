/*
 * Makes a load's objects current while every earlier object stays owned.
 */
#include "StoreList.h"

void StoreList::adopt (std::vector<std::unique_ptr<Outboard>> loaded)
{
    m_Current.clear();
    for (auto& store : loaded)
    {
        m_Current.push_back (store.get());
        m_Owned.push_back (std::move (store));
    }
}
