// Heat reclaim stages and the receiver surge valve of a rack.
#pragma once

// Steps of the current rack.
void Heat_reclaim_control();
void Surge_valve_control();
