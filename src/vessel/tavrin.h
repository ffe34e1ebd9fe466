// The Tavrin attack helicopter. One object per vessel; every value that changes while the
// vessel lives is a member, so two helicopters in one scenario never share an engine.
#pragma once

#include <optional>

#include "build_config.h"
#include "host/key_code.h"
#include "host/orbiter_api.h"

// A vessel's own record of a rotation. The simulator's transform records have virtual functions
// but no virtual destructor, and compilers warn at destroying a non-final class of that kind;
// this one is final, so its destruction is plainly through its own type.
class OwnedRotation final : public MGROUP_ROTATE {
 public:
  using MGROUP_ROTATE::MGROUP_ROTATE;
};

// Final, and deleted only through its own type (ovcExit): the simulator's vessel classes have no
// virtual destructor.
class Tavrin final : public VESSEL2, public build::StoreState {
 public:
  Tavrin(OBJHANDLE hVessel, int flightmodel);

  void clbkSetClassCaps(FILEHANDLE cfg) override;
  void clbkPostCreation() override;
  void clbkPreStep(double simt, double simdt, double mjd) override;
  void clbkPostStep(double simt, double simdt, double mjd) override;
  int clbkConsumeBufferedKey(KeyCode key, bool down, char *kstate) override;
  bool clbkLoadVC(int id) override;

 private:
  // construction
  void load_meshes();
  void DefineAnimations();
  void add_mesh_set();                 // last step of clbkSetClassCaps
  void add_body_and_cockpit();         // the fixed part of the mesh set (Clean, Tanks)
  void rebuild_mesh_set();             // TavrinArmed
  void create_store_propellant();      // the build's propellant beside the main resource
  DWORD vc_cockpit_mesh() const;       // cockpit mesh index for the display records

  // the build's store releases, run first in every step (clbkPreStep)
  void store_release_sections();

  // time step sections, in the order clbkPostStep runs them
  void cap_time_acceleration();
  void attitude_authority();
  double flight_envelope();            // returns the step's airspeed sample
  void rotor_gauges();
  void rotor_at_speed_indicator();
  void navmode_indicators();
  void pitch_compass_wheels(double airspeed_sample);
  void rotor_spool();
  void rotor_animation();
  void rotor_idle_level();
  void engine_sound();
  void store_sections();               // the build's stores between engine sound and camera tilt
  void camera_tilt();
  void altimeter();
  void clock();
  void attitude_and_airspeed_gauges();

  // commands
  void engine_command();
  int store_key(KeyCode key);            // the build's J and K keys
  void SpawnStore(const char *name, const char *classname, const VECTOR3 &offset);
  int fire_command();
  int tank_release_command();
  int refuel_command();
  void missile_launch();
  void drop_tank_release();
  void ground_refuelling();

  // animations
  UINT anim_wheels = 0, anim_rotor = 0, anim_elevator = 0;
  UINT anim_rotor_gauge_left = 0, anim_rotor_gauge_right = 0, anim_rotor_at_speed = 0;
  UINT anim_navmode_killrot = 0, anim_navmode_holdalt = 0, anim_navmode_hlevel = 0;
  UINT anim_pitch_needle = 0, anim_altimeter_fine = 0, anim_altimeter_coarse = 0, anim_compass = 0;
  UINT anim_attitude_pitch = 0, anim_attitude_bank = 0;
  UINT anim_clock_seconds = 0, anim_clock_minutes = 0, anim_clock_hours = 0, anim_airspeed = 0;
  // This vessel's own record, held in place: the host keeps its address while the vessel lives.
  std::optional<OwnedRotation> attitude_pitch_rotation;

  // sound
  int sound_id = -1;                   // the sound add-on's id for this vessel, -1 unconnected
  double engine_frequency = 0.0;

  // engine and rotor
  double engine_state = 0.0;           // 0.0 off, 1.0 on
  double rotor_speed = 0.001;          // spool value 0 .. 0.1
  double rotor_phase = 0.0;            // state of anim_rotor
  THRUSTER_HANDLE th_rotor = nullptr;
  THRUSTER_HANDLE th_pitchup[2] = {}, th_pitchdown[2] = {}, th_bankleft[2] = {}, th_bankright[2] = {},
                  th_yawleft[2] = {}, th_yawright[2] = {};

  // instruments
  double wheel_phase = 0.0;
  double focus_heading = 0.0;          // [rad]
  double altimeter_fine_count = 0.0, altimeter_coarse_count = 0.0;
  double clock_seconds = 0.0, clock_minutes = 0.0, clock_hours = 0.0;
  double aoa_tilt = 0.0, bank_tilt = 0.0;

  // meshes
  MESHHANDLE mesh_body = nullptr, mesh_cockpit = nullptr;
};
