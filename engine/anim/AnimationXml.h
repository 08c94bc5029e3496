// Clips and animator controllers from the scene description (XML, read with pugixml).
// The scene loader calls LoadAnimations on the <scene> element, or the Parse functions
// on single elements. Times are seconds; numbers use '.' whatever the locale.
//
//   <clip name="PanelShow" length="0.25" wrap="once">
//     <curve component="CanvasGroup" property="alpha" keys="0:0 0.25:1"/>
//     <curve path="Icon" property="localScale" interpolation="smooth"
//            keys="0:0,0,0 0.25:1,1,1"/>
//     <curve path="Badge" property="active" keys="0:0 0.2:1"/>
//     <event time="0.25" method="ResetObject" arg="optional text"/>
//   </clip>
//
//   clip:  name (required); length (default: the last key); wrap = once | loop |
//          pingpong | clampforever | default (default "once"; "clamp" = once).
//   curve: path = child path below the animated object ("" = the object itself);
//          component = a registered component type, omitted for the transform and the
//          active flag; property = localPosition | localEulerAngles | localRotation
//          (quaternion x,y,z,w) | localScale | active | a registered field of
//          `component` (float, int, bool, vector or colour), optionally with one
//          channel: ".x" ".y" ".z" ".w" or ".r" ".g" ".b" ".a";
//          keys = blank-separated "time:value", a value being comma-separated numbers,
//          one per channel; interpolation = linear (default) | step | smooth.
//          "active" keys are 0 or 1 and always step.
//   event: at `time` the registered method `method` is called on every component of
//          the animated object that has it, with `arg` when given.
//
//   <controller name="Panel" default="Closed">
//     <param name="IsOpen" type="bool" default="false"/>
//     <param name="CloseOpenTriger" type="trigger"/>
//     <param name="Speed" type="float" default="1"/>
//     <state name="Closed" clip="PanelHide"/>
//     <state name="Open" clip="PanelShow" speed="1"/>
//     <transition from="Closed" to="Open" when="IsOpen" duration="0.2"/>
//     <transition from="Open" to="Closed" unless="IsOpen" duration="0.2"/>
//     <transition from="any" to="Closed" when="CloseOpenTriger"/>
//     <transition from="Open" to="Idle" exitTime="1">
//       <condition param="Speed" greater="0.5"/>
//     </transition>
//   </controller>
//
//   controller: name (required); default = the first state unless given.
//   param:      type = bool | trigger | float | int; default = true/false or a number.
//   state:      name (required); clip = a clip by name (parsed or in the library),
//               or a nested <clip> element; none makes an empty state; speed.
//   transition: from = a state or "any"; to; duration = crossfade seconds (default 0);
//               when = blank-separated bools that must be true and triggers that must
//               be set (a trigger is used up by the transition); unless = bools that
//               must be false; <condition param=".." greater|less|equals|notEqual="n"/>
//               for floats and ints; exitTime = normalized time of the source state
//               the transition waits for. A transition with no condition waits for
//               exitTime 1 unless told otherwise. The first transition that holds wins,
//               any-state ones first.
//
// Errors throw XmlNodeError (engine/core/XmlReader.h) naming the element (clip or
// controller by name) and what is wrong and holding the element, so the scene loader
// tells its line; LoadAnimations logs them with `source` and goes on.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

using ClipLookup = std::function<std::shared_ptr<const AnimationClip>(std::string_view name)>;

AnimationClip ParseClip(const pugi::xml_node& node);
// Clips named by states are found with `findClip` (default: the AnimationLibrary).
AnimatorController ParseController(const pugi::xml_node& node, const ClipLookup& findClip = {});

// Keys in the curve format ("0:0 0.5:1", "0:1,0,0 1:0,1,0"), `channels` values each.
// Throws std::runtime_error naming the bad key. Game code uses it for easing curves
// set from scene files.
std::vector<Keyframe> ParseKeyframes(std::string_view text, int channels = 1);

// Every <clip> child of `parent`, then every <controller> child, into the
// AnimationLibrary. Logs each bad element with `source` (the file) and skips it.
// Returns the number of elements loaded.
int LoadAnimations(const pugi::xml_node& parent, std::string_view source);

}  // namespace engine
