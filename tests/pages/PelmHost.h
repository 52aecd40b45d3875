#pragma once

#include "PageTestSupport.h"

#include <CPelm.h>

/** The stand-in host of the Pelm page and the Audio Router dialog, with one
    Pelm unit in hand and a recording reader. */
using PelmHost = PageTestSupport::UnitHost<CPelm>;

/** A Pelm data block from a unit object: its switches, input, order and pots. */
std::vector<uint8_t> pelmBlock (const CPelm& unit);
