// A shared library that is no plug-in: it exports none of the interface.
extern "C" int ForeignAnswer() { return 42; }
