/*
 * Numbers objects from one process-wide counter, starting at 1 and only rising.
 */
#include "engine/object/Object.h"

namespace zef::engine {
namespace {
std::int64_t gNextInstanceId = 1;
}

Object::Object(std::string name) : mInstanceId(gNextInstanceId++), mName(std::move(name)) {}

Object::~Object() = default;

}  // namespace zef::engine
