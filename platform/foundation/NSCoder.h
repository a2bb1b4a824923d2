#pragma once
// An archive an object can be decoded from. Archives are not modelled here: a coder only stands for
// itself, so that initialisers that take one can pass it on.
class NSCoder {};
