#pragma once
// Base of the data components that raise their own change events (GameData, CurrencyData,
// OthersData, StageData). It has no state; it names the event types they use. An event is a
// list of handlers called in the order they were attached.
#include "engine/core/Event.h"
#include "values/BigInt.h"

#include <any>
#include <cstdint>
#include <string>

class DataBase {
 public:
  using DataLongDelegate = engine::Event<int64_t>;                    // currentAmount
  using DataIntDelegate = engine::Event<int32_t>;                     // val
  using DataFloatDelegate = engine::Event<float>;                     // val
  using DataDelegate = engine::Event<>;
  using DataStringDelegate = engine::Event<const std::string&>;       // val
  using DataBigIntDelegate = engine::Event<const BigInt&>;            // val
  using DataIntWithObjectDelegate = engine::Event<int32_t, std::any>; // val, obj

 protected:
  DataBase() = default;
  ~DataBase() = default;
};
