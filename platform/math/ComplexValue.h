#pragma once
// One complex bin or sample of the program's transforms, as the data banks hold it.

namespace velquor {

struct ComplexValue {
    double Re = 0.0;
    double Im = 0.0;
};

}  // namespace velquor
