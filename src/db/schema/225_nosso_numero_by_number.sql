-- The runs that give nosso números look for the numbers titles of the bank
-- hold from the first number they take on. A number is read as a number
-- ("0501" is 501): without its leading zeros and padded to one width, its
-- text sorts as the number does, so the titles from a number on are one
-- stretch of this index, however many titles hold numbers below it.
CREATE INDEX IX_XOVDCAR_NOSSO_NUMERO ON XOVDCAR COMPUTED BY (
  TRIM(COALESCE(CARNUMBAN, '')) || '|' || LPAD(TRIM(LEADING '0' FROM TRIM(CARNOSSO)), 20, '0')
);
