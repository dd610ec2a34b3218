#pragma once

// Registers the shell's templates: "SceneManager" (the object kept for the whole run, with its
// screen root, cover, loading label, overlays and shared dialog) and the stand-in screens.
// "SceneManager" takes the "ConfirmModal" template when one is registered by the time it is built.
void RegisterShellTemplates();
