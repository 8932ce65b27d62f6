#pragma once

// How the process's allocator keeps large buffers. Replies, pictures and texts
// of megabytes are made on one thread and let go on another (the reply and
// picture workers, the font and glyph preparation), and each thread allocates
// from an arena of its own. By default the allocator raises its threshold
// for handing a large buffer straight back to the system each time such a
// buffer is freed, so later ones are carved out of the threads' arenas and
// stay resident there after they are freed: the peak grows with the number
// of threads that ever held one. With a fixed threshold every buffer past it
// is mapped on its own and returned as it is freed. Called first thing in the
// application's main, before any thread starts, and in the benchmarks' main,
// so that their figures pay for large buffers what the application pays.
void keepLargeBuffersOutOfArenas();
