// The registry of the game's scenes.
//
// Every scene is a builder that fills a fresh, empty engine::Scene with its objects,
// components and field values. registerScenes() hands each builder to the engine's scene
// registry under its name: "2" is the match, "Menu" the main menu, "Progress" the progression
// screen, "Demo" a tiny physics and routine showcase used to smoke-test the engine headless.
// It also installs the device services (the haptics facility's vibrator). Call it once at
// start-up, before the first scene load.
#pragma once

void registerScenes();

// Begins the work the first load of the match can share with other start-up work (its sounds).
void prepareScenes();
