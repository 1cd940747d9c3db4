#pragma once
// Binds a member function so that its text parameters from position `kFirst` (1 for the
// first) on may be nil or left out, reaching the function as "". For faces whose trailing
// texts are optional by contract (an absent event payload, an unnamed ad placement); every
// other parameter keeps its ordinary check.
//     .Method("OnEvent", bind::TextsOptionalFrom<2>(&AnalyticManager::OnEvent))
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zef::lua::bind {

namespace detail {

template <typename A>
constexpr bool kIsText = std::is_same_v<std::remove_cvref_t<A>, std::string>;

// The parameter type the binding sees at `position` (0-based).
template <std::size_t kPosition, std::size_t kFirst, typename A>
using MaybeNilText = std::conditional_t<(kPosition + 1 >= kFirst) && kIsText<A>, std::optional<std::string>, A>;

template <typename A>
decltype(auto) EmptyIfNil(A&& value) {
    return std::forward<A>(value);
}
inline std::string EmptyIfNil(std::optional<std::string>&& text) { return text ? std::move(*text) : std::string(); }

template <std::size_t kFirst, typename C, typename R, typename... A, std::size_t... I>
auto TextsOptionalFrom(R (C::*member)(A...), std::index_sequence<I...>) {
    return [member](C& self, MaybeNilText<I, kFirst, A>... args) -> R {
        return (self.*member)(EmptyIfNil(std::move(args))...);
    };
}

}  // namespace detail

template <std::size_t kFirst, typename C, typename R, typename... A>
auto TextsOptionalFrom(R (C::*member)(A...)) {
    static_assert(kFirst >= 1 && kFirst <= sizeof...(A), "kFirst names a parameter, counted from 1");
    return detail::TextsOptionalFrom<kFirst>(member, std::index_sequence_for<A...>{});
}

}  // namespace zef::lua::bind
