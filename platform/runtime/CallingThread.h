#pragma once
// The thread the runtime invokes a page call on. Real runtimes call plugin methods from more than
// one thread; the system must give the same answers whichever it is.
enum class CallingThread {
  Runtime,  // the runtime's own calling thread: calls one after another, in the order they were made
  Main,     // the main thread, in a later turn of the main queue
  Other,    // one of a pool of other calling threads, taken in turn: calls made in a row run at once
};
