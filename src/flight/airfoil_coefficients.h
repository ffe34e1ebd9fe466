// Lift, moment and drag coefficients of the two airfoils, in the host's coefficient callback
// form. The host calls them whenever it evaluates an airfoil.
#pragma once

// Vertical-lift airfoil, driven by the angle of attack [rad].
void airfoil_coeffs_vertical(double aoa, double mach, double reynolds, double *cl, double *cm, double *cd);
// Horizontal-lift airfoil; the host passes the sideslip angle [rad] in the first place.
void airfoil_coeffs_horizontal(double beta, double mach, double reynolds, double *cl, double *cm, double *cd);
