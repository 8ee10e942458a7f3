#pragma once
// GBK texts for tests, written as readable UTF-8 literals.

#include "support/text/codec.h"

#include <string>

namespace hemo::test {

inline std::string gbk(const char *utf8)
{
    return codec::utf8_to_gbk(utf8);
}

}  // namespace hemo::test
