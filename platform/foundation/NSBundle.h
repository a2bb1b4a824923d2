#pragma once
// A bundle of the app's resources. Resources are not modelled here: a bundle only stands for itself,
// so that initialisers that take one can pass it on.
class NSBundle {};
