// Basic types, handles and records of the simulator's vessel interface, as a module sees them.
// Written to the same shapes as the simulator's own published headers so that module source
// compiles against either. This is the one file that names the Windows integer types: on Windows
// they come from the system headers, elsewhere from here.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
typedef std::uint32_t DWORD;  // 32-bit unsigned, as on Windows
typedef std::uint16_t WORD;
typedef unsigned int UINT;
typedef int BOOL;
typedef void *HINSTANCE;      // a loaded module: its base address
typedef void *HDC;
#endif

#if defined(_WIN32)
#define OAPIFUNC __declspec(dllimport)
#define DLLCLBK extern "C" __declspec(dllexport)
#else
#define OAPIFUNC __attribute__((visibility("default")))
#define DLLCLBK extern "C" __attribute__((visibility("default")))
#endif

// Opaque handles. Each is a pointer to a host record the module never looks into.
typedef void *OBJHANDLE;
typedef void *MESHHANDLE;
typedef void *THRUSTER_HANDLE;
typedef void *THGROUP_HANDLE;
typedef void *PROPELLANT_HANDLE;
typedef void *ANIMATIONCOMPONENT_HANDLE;
typedef void *FILEHANDLE;
typedef void *SURFHANDLE;
typedef void *VISHANDLE;

typedef union {
  double data[3];
  struct {
    double x, y, z;
  };
} VECTOR3;

inline VECTOR3 _V(double x, double y, double z) {
  VECTOR3 v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// One point of a vessel's ground contact: where it is (vessel frame [m]), its spring [N/m] and
// damper [N s/m], and its friction across and along the wheels.
typedef struct {
  VECTOR3 pos;
  double stiffness;
  double damping;
  double mu;
  double mu_lng;
} TOUCHDOWNVTX;

const double PI = 3.14159265358979323846;

// Thruster group types
typedef enum {
  THGROUP_MAIN,
  THGROUP_RETRO,
  THGROUP_HOVER,
  THGROUP_ATT_PITCHUP,
  THGROUP_ATT_PITCHDOWN,
  THGROUP_ATT_YAWLEFT,
  THGROUP_ATT_YAWRIGHT,
  THGROUP_ATT_BANKLEFT,
  THGROUP_ATT_BANKRIGHT,
  THGROUP_ATT_RIGHT,
  THGROUP_ATT_LEFT,
  THGROUP_ATT_UP,
  THGROUP_ATT_DOWN,
  THGROUP_ATT_FORWARD,
  THGROUP_ATT_BACK,
  THGROUP_USER = 0x40
} THGROUP_TYPE;

// The interface's constants are preprocessor integers (type int), as in the simulator's headers.

// Navigation modes (host autopilots)
#define NAVMODE_KILLROT 1
#define NAVMODE_HLEVEL 2
#define NAVMODE_PROGRADE 3
#define NAVMODE_RETROGRADE 4
#define NAVMODE_NORMAL 5
#define NAVMODE_ANTINORMAL 6
#define NAVMODE_HOLDALT 7

// Mesh visibility
#define MESHVIS_NEVER 0x00
#define MESHVIS_EXTERNAL 0x01
#define MESHVIS_COCKPIT 0x02
#define MESHVIS_ALWAYS (MESHVIS_EXTERNAL | MESHVIS_COCKPIT)
#define MESHVIS_VC 0x04

// Airfoils and control surfaces
typedef enum { LIFT_VERTICAL, LIFT_HORIZONTAL } AIRFOIL_ORIENTATION;
typedef enum { AIRCTRL_ELEVATOR, AIRCTRL_RUDDER, AIRCTRL_AILERON, AIRCTRL_FLAP, AIRCTRL_ELEVATORTRIM, AIRCTRL_RUDDERTRIM } AIRCTRL_TYPE;
#define AIRCTRL_AXIS_AUTO 0
#define AIRCTRL_AXIS_YPOS 1
#define AIRCTRL_AXIS_YNEG 2
#define AIRCTRL_AXIS_XPOS 3
#define AIRCTRL_AXIS_XNEG 4

// Coefficient callback of an airfoil: angle (rad), Mach, Reynolds in; cl, cm, cd out.
typedef void (*AirfoilCoeffFunc)(double aoa, double M, double Re, double *cl, double *cm, double *cd);

// Beacon shapes
#define BEACONSHAPE_COMPACT 0
#define BEACONSHAPE_DIFFUSE 1
#define BEACONSHAPE_STAR 2

typedef struct {
  DWORD shape;     // BEACONSHAPE_*
  VECTOR3 *pos;    // position in the vessel frame [m]; the host keeps the pointer
  VECTOR3 *col;    // colour, red green blue 0..1; the host keeps the pointer
  double size;     // [m]
  double falloff;  // 0..1
  double period;   // [s], 0 for a steady light
  double duration; // flash length [s]
  double tofs;     // time offset [s]
  bool active;
} BEACONLIGHTSPEC;

// Multifunction displays
#define MFD_LEFT 0
#define MFD_RIGHT 1

typedef struct {
  DWORD nmesh, ngroup;  // mesh and group carrying the head-up display
  VECTOR3 hudcnt;       // centre of the display [m]
  double size;          // edge length [m]
} VCHUDSPEC;

typedef struct {
  DWORD nmesh, ngroup;  // mesh and group carrying the display
} VCMFDSPEC;

// Head-up display geometry handed to clbkDrawHUD [pixels].
typedef struct {
  DWORD W, H;        // size
  DWORD CX, CY;      // centre
  double Scale;      // pixels per degree
  int Markersize;    // size of the display's markers
} HUDPAINTSPEC;

// Animation component records. The host keeps the address and reads the record each frame.
// As in the simulator, the base has a virtual Type() but no virtual destructor: a record is
// never deleted through the base.
class OAPIFUNC MGROUP_TRANSFORM {
 public:
  enum TYPE { NULLTRANSFORM, ROTATE, TRANSLATE, SCALE };
  MGROUP_TRANSFORM() : mesh(0), grp(0), ngrp(0) {}
  MGROUP_TRANSFORM(UINT _mesh, UINT *_grp, UINT _ngrp) : mesh(_mesh), grp(_grp), ngrp(_ngrp) {}
  virtual TYPE Type() const { return NULLTRANSFORM; }
  UINT mesh;
  UINT *grp;
  UINT ngrp;
};

class OAPIFUNC MGROUP_ROTATE : public MGROUP_TRANSFORM {
 public:
  MGROUP_ROTATE(UINT _mesh, UINT *_grp, UINT _ngrp, const VECTOR3 &_ref, const VECTOR3 &_axis, float _angle)
      : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), ref(_ref), axis(_axis), angle(_angle) {}
  TYPE Type() const override { return ROTATE; }
  VECTOR3 ref;   // rotation centre [m]
  VECTOR3 axis;  // unit rotation axis
  float angle;   // rotation over the state range [rad]
};

class OAPIFUNC MGROUP_TRANSLATE : public MGROUP_TRANSFORM {
 public:
  MGROUP_TRANSLATE(UINT _mesh, UINT *_grp, UINT _ngrp, const VECTOR3 &_shift)
      : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), shift(_shift) {}
  TYPE Type() const override { return TRANSLATE; }
  VECTOR3 shift;  // shift over the state range [m]
};

// Vessel status, version 2. Field order as the simulator defines it.
typedef struct {
  DWORD version;
  DWORD flag;
  OBJHANDLE rbody;  // reference body
  OBJHANDLE base;   // surface base, if landed at one
  int port;
  int status;       // 0 free flight, 1 landed
  VECTOR3 rpos;     // position relative to rbody [m], global frame
  VECTOR3 rvel;     // velocity relative to rbody [m/s], global frame
  VECTOR3 vrot;     // angular velocity [rad/s], vessel frame
  VECTOR3 arot;     // orientation: Euler angles [rad]
  double surf_lng, surf_lat, surf_hdg;  // landed position and heading [rad]
  DWORD nfuel;
  struct FUELSPEC {
    DWORD idx;
    double level;
  } *fuel;
  DWORD nthruster;
  struct THRUSTSPEC {
    DWORD idx;
    double level;
  } *thruster;
  DWORD ndockinfo;
  struct DOCKINFOSPEC {
    DWORD idx;
    DWORD ridx;
    OBJHANDLE rvessel;
  } *dockinfo;
  DWORD xpdr;
} VESSELSTATUS2;
