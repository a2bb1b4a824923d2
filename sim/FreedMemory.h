#pragma once
// How the device host keeps its resident memory near its live heap on a run of any length, also
// when huge scenario lines are parsed and freed.

// Makes every thread allocate from the one main heap; once, at start-up, before any thread starts.
// A heap of a thread's own keeps the free memory at its top resident for good, which only the main
// heap gives back. The device's threads allocate little, and seldom at the same time.
void shareOneHeap();

// Gives the free pages of the heap back to the system. Parsing a huge line spreads its values over
// many pages between blocks that stay; once freed, those pages stay resident (only the heap's free
// top goes back on its own), so resident memory would keep the peak of the largest line ever read.
// Walks the heap's free blocks: call it after much input, not after every line.
void returnFreedMemory();
