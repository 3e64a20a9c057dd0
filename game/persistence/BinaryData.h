#pragma once
// The saved record of "data.bin": the seven typed dictionaries from a flat store key to a
// value. Holders form the keys; the record knows nothing of categories. Member order (in
// TypedDictionaries) is the order on disk.
#include "persistence/TypedDictionaries.h"

struct BinaryData : TypedDictionaries {};
