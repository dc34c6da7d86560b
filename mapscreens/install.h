#pragma once
// Joins the map screens to the battle screens below them: the deployment's map generator and
// objective editor, and the HQ menu's way-point editor. The front end's installer calls it.
void installMapEditScreens();
