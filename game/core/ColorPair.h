#pragma once

/// Draws two different colours for the next run into GameData's roleColorA and roleColorB.
void newRoleColorPair();
