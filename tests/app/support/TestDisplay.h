#pragma once

/** A bare X server without a window manager has not interned the window
    manager's atoms, which the framework looks up without creating; intern
    them once so that top-level windows can be made. */
void prepareTestDisplay();

struct TestDisplay
{
    TestDisplay() { prepareTestDisplay(); }
};
