#pragma once

/** A bare X server without a window manager has not interned the window manager's
    atoms, which the framework looks up without creating; dialog windows need them. */
void internWindowManagerAtoms();
