#pragma once

/// Gives the heap memory the program no longer uses back to the system.
/// Called when a project is closed: the allocator would otherwise keep the
/// memory of its rows for later use, and the process would stay as large
/// as the largest project it had open.
void ReleaseFreeHeap();
