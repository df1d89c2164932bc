#pragma once
// Commands the learning modes know that the 480x640 Pocket PC menus do not
// carry. Every other command is known by its id in those menus; a program
// whose menus number a command otherwise translates it (Profile::commandIds).
namespace lrx {

enum : int {
  kCommandEnterDictionary = 32788,     // "珑典" of the older Smartphone home menu
  kCommandDisplayTurnedLeft = 40408,   // "左横": the reading page turned clockwise
  kCommandDisplayTurnedRight = 40409,  // "右横": the reading page turned counterclockwise
};

}  // namespace lrx
