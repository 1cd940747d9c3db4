#pragma once
// How layouts (templates) give the binding data holders their editor-set values. Objects are
// named by paths (lua/templates/ObjectPaths.h).
// Binding values are "name:Type=value" texts, Type a BindingObjectType member name:
//   "speed:Float=2.5"  "on:Boolean=true"  "count:Integer=3"  "title:String=Hello"
//   "tint:Color=1,0,0,1"  "at:Vector3=1,2,3"  "panel:SceneObject=Panel"
//   "start:Component=Panel/Start:Button"  "any:Object=Panel/Start"
//   "place:Component=Panel:Transform"  "rect:Component=Panel:RectTransform"
// The paths are resolved when the holder wakes, once the whole layout is built; a path that
// finds nothing, or a text of another form, is an error naming it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/GameObject.h"
#include "lua/templates/ObjectPaths.h"
#include "shell/BindingObject.h"

namespace zef {

// The value of an object binding at "path[:Type]": also "path:Transform" / "path:RectTransform".
BindingValue ObjectValue(engine::GameObject& from, std::string_view pathAndType);

// A binding value from its "name:Type=value" text.
BindingObject ReadBindingEntry(engine::GameObject& from, std::string_view entry);

}  // namespace zef
