/*
 * Defines the twelve knob skin constructors. Each one hands ImageKnobLnF a continuous KnobFamily
 * for one cap colour, together with one Art::KnobSize. The classes add no behaviour of their own,
 * so all drawing comes from ImageKnobLnF. Adding a colour or a size means adding a class both here
 * and in the header.
 */
#include "ContinuousKnobSkins.h"

// The blue set, in S, L, SH, LH order; each colour below repeats that order.
BlueKnobSmallLnF::BlueKnobSmallLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::BlueCap), Art::KnobSize::S) {}
BlueKnobLargeLnF::BlueKnobLargeLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::BlueCap), Art::KnobSize::L) {}
BlueKnobHugeSmallLnF::BlueKnobHugeSmallLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::BlueCap), Art::KnobSize::SH) {}
BlueKnobHugeLargeLnF::BlueKnobHugeLargeLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::BlueCap), Art::KnobSize::LH) {}

// The grey set differs from the blue only in the cap layer.
GreyKnobSmallLnF::GreyKnobSmallLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::GreyCap), Art::KnobSize::S) {}
GreyKnobLargeLnF::GreyKnobLargeLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::GreyCap), Art::KnobSize::L) {}
GreyKnobHugeSmallLnF::GreyKnobHugeSmallLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::GreyCap), Art::KnobSize::SH) {}
GreyKnobHugeLargeLnF::GreyKnobHugeLargeLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::GreyCap), Art::KnobSize::LH) {}

// The red set likewise differs only in its cap layer.
RedKnobSmallLnF::RedKnobSmallLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::RedCap), Art::KnobSize::S) {}
RedKnobLargeLnF::RedKnobLargeLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::RedCap), Art::KnobSize::L) {}
RedKnobHugeSmallLnF::RedKnobHugeSmallLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::RedCap), Art::KnobSize::SH) {}
RedKnobHugeLargeLnF::RedKnobHugeLargeLnF() : ImageKnobLnF (KnobFamily::continuous (Art::CapLayer::RedCap), Art::KnobSize::LH) {}
