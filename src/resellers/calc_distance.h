#pragma once
// Great-circle distance by the haversine formula on a sphere of the equatorial radius
// 6378.137 km, in 32-bit floats with the final product in double.
namespace parvel {

// Kilometres between two positions in decimal degrees. The haversine term is clamped to [0, 1]:
// rounding can push it just past 1 for near-antipodal points, which would give not-a-number.
double CalcDistance(float lat1, float lon1, float lat2, float lon2);

}  // namespace parvel
