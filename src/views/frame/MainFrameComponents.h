#pragma once

#include "shell/CKestravaApp.h"

/// The application's parts: the shell's defaults with the main frame.
CKestravaApp::Components MainFrameComponents();
