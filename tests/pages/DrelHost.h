#pragma once

#include "PageTestSupport.h"

#include <CDrel.h>

/** The stand-in host with one Drel unit in hand; the copy question is
    answered as a test sets `answer`. */
using DrelHost = PageTestSupport::UnitHost<CDrel>;

/** A Drel data block: pot readings by pot index and each channel's switch bits. */
std::vector<uint8_t> drelBlock (const std::array<uint8_t, CDrel::kNumPots>& readings,
                                uint8_t channel1 = 0, uint8_t channel2 = 0);
